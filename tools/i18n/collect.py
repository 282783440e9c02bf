#!/usr/bin/env python3
"""Texts of the program that varnu_en.ts lacks.

Two sources: the German texts the windows showed (the JSON that tst_languagesim writes with
VARNU_I18N_COLLECT), and the string literals of the statements that build messages (message
and input boxes, failure descriptions, progress texts) in the sources. Prints every text that
is neither a source of the .ts nor listed in i18n/not-ui.txt; with --add, appends them to the
.ts as unfinished entries for translation.
"""
import argparse
import json
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

FOLDERS = ["app", "bus", "graphics", "keyboard", "link", "macros", "platform", "settings", "i18n"]
# Statements whose literals the user may see in a box or a progress window.
MESSAGE_CALLS = re.compile(
    r"\b(MsgBox|InputBox|OpenFileName|SaveFileName|SaveFile|VarnuError|throwError|fail|setInfo|setCaption"
    r"|setText|setToolTip|setWindowTitle|setTitle|report|Message|Meldung)\s*\(")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"(?:\s*"((?:[^"\\\n]|\\.)*)")*')
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# Literals of Qt's string makers are texts wherever they stand; bare ones only in messages.
QT_TEXT = re.compile(r'(?:QStringLiteral|QString::fromUtf8|QLatin1String|QString)\(\s*("(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*)')
CODE_TEXT = re.compile(r"^\s*(SELECT|select|INSERT|DELETE|UPDATE|ALTER|PRAGMA|SAVEPOINT|RELEASE|CREATE|ROLLBACK)\b")
LOGGING = re.compile(r"\b(qC(Debug|Info|Warning|Critical)|qDebug|qWarning|m_log|seq\.step|\.step\(|->add\(|logLine)")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_.()]*$")


def unescape(s):
    return (s.replace(r"\n", "\n").replace(r"\r", "\r").replace(r"\t", "\t")
             .replace(r"\"", '"').replace(r"\\", "\\"))


def strip_comments(code):
    code = re.sub(r"/\*.*?\*/", " ", code, flags=re.S)
    return re.sub(r"//[^\n]*", " ", code)


def message_literals(root):
    found = {}
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*.cpp")):
            if "/fuzz/" in str(path):
                continue
            code = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
            # Literals may hold ";" or braces: they are set aside while the code is cut up.
            literals = []
            def keep(m):
                literals.append(m.group(0))
                return f"\x00{len(literals) - 1}\x00"
            code = STRING.sub(keep, code)
            for piece in re.split(r"[;{}]", code):
                statement = re.sub(r"\x00(\d+)\x00", lambda m: literals[int(m.group(1))], piece)
                if LOGGING.search(statement):
                    continue
                groups = [m.group(1) for m in QT_TEXT.finditer(statement)]
                if MESSAGE_CALLS.search(statement):
                    groups += [m.group(0) for m in LITERAL.finditer(statement)]
                for group in groups:
                    text = unescape("".join(STRING.findall(group)))
                    if CODE_TEXT.match(text):
                        continue
                    if not re.search(r"[A-Za-zÄÖÜäöüß]", text):
                        continue
                    if IDENTIFIER.match(text) and not re.search(r"[ÄÖÜäöüß]", text):
                        continue  # names of objects, fields, properties
                    found.setdefault(text, f"{path.relative_to(root)}")
    return found


def shown_texts(json_file):
    found = {}
    if json_file:
        for entry in json.loads(Path(json_file).read_text(encoding="utf-8")):
            found.setdefault(entry["text"], "window: " + entry["where"])
    return found


def ts_sources(ts):
    return {m.findtext("source") or "" for m in ET.parse(ts).getroot().iter("message")}


def pattern_of(source):
    parts = re.split(r"%[1-9]", source)
    if len(parts) == 1:
        return None
    return re.compile("^" + "(.+?)".join(re.escape(p) for p in parts) + "$", re.S)


def known(text, sources, patterns):
    if text in sources or text.strip() in sources:
        return True
    if "|" in text:  # a file filter: its type names
        return all(known(name, sources, patterns) for name in text.split("|")[0::2])
    if any(p.match(text) for p in patterns):
        return True
    parts = text.split(" / ")
    return len(parts) > 1 and all(known(p, sources, patterns) or IDENTIFIER.match(p.strip()) or not p.strip()
                                  for p in parts)


def add_entries(ts, texts):
    content = ts.read_text(encoding="utf-8")
    def esc(s):
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
    entries = "".join(
        f"    <message>\n        <source>{esc(t)}</source>\n"
        f"        <translation type=\"unfinished\"></translation>\n    </message>\n" for t in texts)
    content = content.replace("</context>", entries + "</context>", 1)
    ts.write_text(content, encoding="utf-8")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=Path(__file__).resolve().parents[2], type=Path)
    ap.add_argument("--shown", help="JSON written by tst_languagesim (VARNU_I18N_COLLECT)")
    ap.add_argument("--add", action="store_true", help="append the missing texts to the .ts")
    args = ap.parse_args()
    ts = args.root / "i18n" / "varnu_en.ts"
    sources = ts_sources(ts)
    ignore_file = args.root / "i18n" / "not-ui.txt"
    ignored = set()
    if ignore_file.exists():
        # One text a line, written as in C++ ("\\n" for a line break).
        ignored = {unescape(l) for l in ignore_file.read_text(encoding="utf-8").splitlines()
                   if l and not l.startswith("#")}
    patterns = [p for p in (pattern_of(s) for s in sources) if p]
    texts = dict(message_literals(args.root))
    texts.update(shown_texts(args.shown))
    missing = [(t, where) for t, where in texts.items()
               if t not in ignored and not known(t, sources, patterns)]
    for t, where in missing:
        print(f"{where}\t{json.dumps(t, ensure_ascii=False)}")
    print(f"{len(missing)} texts missing from {ts.relative_to(args.root)}", file=sys.stderr)
    if args.add and missing:
        add_entries(ts, [t for t, _ in missing])
        print(f"added as unfinished; translate them in {ts.relative_to(args.root)}", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
