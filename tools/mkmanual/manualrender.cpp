#include "manualrender.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <algorithm>

namespace Manual {

namespace {

constexpr int kDpi = 150;

// Every picture of the text, scaled down to the text width (never up).
QStringList placeImages(QTextDocument& doc, const QString& imageDir, qreal textWidth)
{
    QStringList missing;
    for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            QTextImageFormat img = f.charFormat().toImageFormat();
            const QString name = img.name();
            const QImage image(QDir(imageDir).filePath(name));
            if (image.isNull()) {
                missing << name;
                continue;
            }
            // Picture sizes count at 96 dpi (the layout scales them to the PDF's resolution):
            // a screenshot keeps its size on paper, or becomes narrower to fit the text width.
            const qreal w = std::min(qreal(image.width()), textWidth * 96.0 / kDpi);
            const qreal h = image.height() * w / image.width();
            doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
            img.setWidth(w);
            img.setHeight(h);
            QTextCursor c(&doc);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(img);
        }
    }
    return missing;
}

} // namespace

RenderResult renderPdf(const QString& markdown, const QString& imageDir, const QString& pdfPath, const QString& title)
{
    RenderResult result;
    QPdfWriter writer(pdfPath);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Varnu-32"));
    writer.setResolution(kDpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                     QPageLayout::Millimeter));
    const QRectF page = writer.pageLayout().paintRectPixels(kDpi);

    QTextDocument doc;
    // Fonts in points are measured on the PDF's resolution, not the screen's.
    doc.documentLayout()->setPaintDevice(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setMarkdown(markdown);
    doc.setPageSize(page.size());
    result.missing = placeImages(doc, imageDir, page.width());
    if (!result.missing.isEmpty()) {
        result.error = QStringLiteral("pictures missing: ") + result.missing.join(QStringLiteral(", "));
        return result;
    }

    // QTextDocument paginates itself (lines and pictures are never cut) and numbers the pages.
    result.pages = doc.pageCount();
    doc.print(&writer);
    return result;
}

} // namespace Manual
