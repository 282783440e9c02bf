#pragma once
// The manual as a PDF: Markdown text laid out by QTextDocument and printed page by page by
// QPdfWriter (A4, page numbers), pictures from a folder scaled to the text width.
#include <QString>
#include <QStringList>

namespace Manual {

struct RenderResult {
    QString error;       // empty on success
    QStringList missing; // pictures the text names that the folder does not have
    int pages = 0;
};

// markdown: UTF-8 text; pictures are named by file name (![Bild](seite1.png)) and read from
// imageDir. A missing picture is an error: the manual would silently lack it.
[[nodiscard]] RenderResult renderPdf(const QString& markdown, const QString& imageDir, const QString& pdfPath,
                                     const QString& title);

} // namespace Manual
