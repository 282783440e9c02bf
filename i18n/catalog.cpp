/*
 * Translates German texts by trying ever looser matches: the whole text, the text without outer
 * blanks, a placeholder pattern, then its parts. load must succeed first; it fills the translator
 * and the pattern list that the lookups read. lookup is the entry point and caches results, and
 * byPattern calls it again for arguments that may be texts themselves. The lookups are const yet
 * write to the shared cache.
 */
#include "catalog.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

// Resources of a static library are registered by hand (outside any namespace).
static void initCatalogResources()
{
    // The static initialiser runs the registration once. Without it the ":/i18n/" paths that
    // english passes to load could not be opened.
    static const bool done = [] {
        Q_INIT_RESOURCE(i18n_catalog);
        return true;
    }();
    (void)done;
}

namespace i18n {
namespace {

// Enough for every text of every window; a run that shows more data texts starts afresh.
constexpr qsizetype kCacheLimit = 20000;

bool hasLetter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

} // namespace

Catalog& Catalog::english()
{
    static Catalog catalog;
    // A failed load leaves m_loaded false, so the next call tries again.
    if (!catalog.m_loaded) {
        initCatalogResources();
        catalog.load(QStringLiteral(":/i18n/varnu_en.qm"), QStringLiteral(":/i18n/varnu_en.ts"));
    }
    return catalog;
}

bool Catalog::load(const QString& qmFile, const QString& tsFile)
{
    // Cached answers and patterns belong to the previous catalog and would otherwise outlive it.
    m_cache.clear();
    m_patterns.clear();
    m_loaded = m_translator.load(qmFile);
    if (!m_loaded)
        return false;
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    // An unreadable tsFile only leaves the patterns empty; exact texts still work and load returns
    // true.
    for (const QString& source : sourcesOf(tsFile))
        if (source.contains(placeholder))
            addPattern(source);
    // The longest fixed text first, so that the most specific pattern decides.
    std::stable_sort(m_patterns.begin(), m_patterns.end(),
                     [](const Pattern& a, const Pattern& b) { return a.source.size() > b.source.size(); });
    return true;
}

QStringList Catalog::sourcesOf(const QString& tsFile)
{
    QFile f(tsFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList sources;
    QXmlStreamReader xml(&f);
    // A parse error also ends the loop, and the sources read up to then are returned.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("source"))
            sources << xml.readElementText();
    }
    return sources;
}

// Turns a source into an anchored expression with one capture per placeholder: "Tabelle %1: %2"
// matches as "Tabelle (.+?): (.+?)". The fixed text is escaped so that its dots or brackets stand
// for themselves. argNumbers records the order, so "%2 in %1" gives 2, 1 and the first capture
// fills %2.
void Catalog::addPattern(const QString& source)
{
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    Pattern p;
    p.source = source;
    QString re = QStringLiteral("^");
    qsizetype at = 0;
    for (auto it = placeholder.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        re += QRegularExpression::escape(source.mid(at, m.capturedStart() - at));
        re += QStringLiteral("(.+?)");
        p.argNumbers << m.captured(1).toInt();
        static const QString opening = QString::fromUtf8("'\"„»"), closing = QString::fromUtf8("'\"“«");
        const qsizetype before = m.capturedStart() - 1, after = m.capturedEnd();
        // Both neighbours must be quotes, so a placeholder at the very start or end of the source
        // is not counted as quoted.
        if (before >= 0 && after < source.size() && opening.contains(source[before]) && closing.contains(source[after]))
            p.quoted << m.captured(1).toInt();
        at = m.capturedEnd();
    }
    re += QRegularExpression::escape(source.mid(at)) + QStringLiteral("$");
    p.match = QRegularExpression(re, QRegularExpression::DotMatchesEverythingOption);
    if (p.match.isValid())
        m_patterns.push_back(std::move(p));
}

std::optional<QString> Catalog::exact(const QString& text) const
{
    const QString en = m_translator.translate(kContext, text.toUtf8().constData());
    // The translator answers an unknown text with an empty string.
    if (en.isEmpty())
        return std::nullopt;
    return en;
}

std::optional<QString> Catalog::lookup(const QString& german) const
{
    if (!m_loaded || !hasLetter(german))
        return std::nullopt;
    if (const auto hit = m_cache.constFind(german); hit != m_cache.cend())
        return *hit;
    // The full text goes first, since a source or a pattern's argument may itself span lines.
    std::optional<QString> en = whole(german);
    if (!en && german.contains(QLatin1Char('\n')))
        en = byParts(german, QStringLiteral("\n"));
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    // Misses are stored too, so unknown texts do not run through all patterns again.
    m_cache.insert(german, en);
    return en;
}

QString Catalog::translate(const QString& german) const { return lookup(german).value_or(german); }

// One line: the exact text, the text without its surrounding blanks, a pattern, its parts.
std::optional<QString> Catalog::whole(const QString& text) const
{
    if (auto en = exact(text))
        return en;
    const QString core = text.trimmed();
    if (core.isEmpty() || !hasLetter(core))
        return std::nullopt;
    // The recursion goes one level deep, as core has no outer blanks left. They are put back
    // around the result: two leading blanks give lead = 2.
    if (core.size() != text.size()) {
        const qsizetype lead = text.indexOf(core);
        if (auto en = whole(core))
            return text.left(lead) + *en + text.mid(lead + core.size());
        return std::nullopt;
    }
    if (auto en = byPattern(text))
        return en;
    return byParts(text, QStringLiteral(" / "));
}

std::optional<QString> Catalog::byPattern(const QString& text) const
{
    for (const Pattern& p : m_patterns) {
        const QRegularExpressionMatch m = p.match.match(text);
        if (!m.hasMatch())
            continue;
        // Without a translation the German source serves as the template, so known arguments are
        // still translated.
        QString en = exact(p.source).value_or(p.source);
        // Placeholders are replaced in one pass, so an argument holding "%2" stays as it is.
        QString out;
        for (qsizetype i = 0; i < en.size(); ++i) {
            if (en[i] == QLatin1Char('%') && i + 1 < en.size() && en[i + 1] >= QLatin1Char('1')
                && en[i + 1] <= QLatin1Char('9')) {
                const int n = en[i + 1].digitValue();
                // Finds the capture by placeholder number, since the translation may order them
                // differently. Group 0 is the whole match, hence the + 1 below.
                const int capture = int(p.argNumbers.indexOf(n));
                if (capture >= 0) {
                    // An argument of several words is often a failure text of its own; a
                    // single word (a table, a field, a number) or a quoted one is a name.
                    const QString arg = m.captured(capture + 1);
                    const bool name = p.quoted.contains(n) || !arg.trimmed().contains(QLatin1Char(' '));
                    out += name ? arg : lookup(arg).value_or(arg);
                    // Skips the digit; the loop itself steps over the percent sign.
                    ++i;
                    continue;
                }
            }
            out += en[i];
        }
        return out;
    }
    return std::nullopt;
}

// Each known part is translated; the text counts as known when one part is.
std::optional<QString> Catalog::byParts(const QString& text, const QString& separator) const
{
    const QStringList parts = text.split(separator);
    if (parts.size() < 2)
        return std::nullopt;
    bool any = false;
    QStringList out;
    for (const QString& part : parts) {
        // Lines go through whole and may be split again at " / "; the pieces of such a split are
        // tried only as exact text and pattern.
        std::optional<QString> en = separator == QLatin1String("\n") ? whole(part) : exact(part);
        if (!en && separator != QLatin1String("\n"))
            en = byPattern(part);
        any = any || en.has_value();
        out << en.value_or(part);
    }
    if (!any)
        return std::nullopt;
    return out.join(separator);
}

} // namespace i18n
