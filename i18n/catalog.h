#pragma once
// The English texts of the program, looked up by their German source text. The compiled
// catalog varnu_en.qm (one context) answers exact texts; texts composed at run time are
// taken apart: a source with placeholders ("Tabelle %1: %2") matches as a pattern, and a text
// of several lines or of parts joined by " / " is translated part by part. What the catalog
// does not know (numbers, terminal data, names the user gave) comes back unchanged.
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <optional>
#include <vector>

namespace i18n {

class Catalog {
public:
    static constexpr const char* kContext = "varnu";

    Catalog() = default;
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // The catalog built into the program (varnu_en.qm and the pattern sources of varnu_en.ts).
    static Catalog& english();

    // qmFile: the compiled catalog; tsFile: its source, read for the sources with placeholders.
    bool load(const QString& qmFile, const QString& tsFile);
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    // The English text, or nullopt when nothing of the text is known.
    [[nodiscard]] std::optional<QString> lookup(const QString& german) const;
    // The English text, or the text itself when it is not known.
    [[nodiscard]] QString translate(const QString& german) const;

    // Every source text of a .ts file, in file order (used by the tests and the collection).
    [[nodiscard]] static QStringList sourcesOf(const QString& tsFile);

private:
    struct Pattern {
        QRegularExpression match;
        QString source;
        QList<int> argNumbers; // the %n of each capture, in order
        QList<int> quoted;     // the %n that stand in quotes: names, kept as they are
    };
    [[nodiscard]] std::optional<QString> exact(const QString& text) const;
    [[nodiscard]] std::optional<QString> whole(const QString& text) const;
    [[nodiscard]] std::optional<QString> byPattern(const QString& text) const;
    [[nodiscard]] std::optional<QString> byParts(const QString& text, const QString& separator) const;
    void addPattern(const QString& source);

    QTranslator m_translator;
    std::vector<Pattern> m_patterns;
    bool m_loaded = false;
    mutable QHash<QString, std::optional<QString>> m_cache;
};

} // namespace i18n
