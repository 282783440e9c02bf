// Writes the seeds of our own drawing files (corpus/drawing-*.wmf) and object models
// (corpus-model/*.bin) for the fuzz targets: drawing_seeds <corpus dir> <model corpus dir>.
#include "graphics/drawingfile.h"
#include "graphics/drawingmodel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtEndian>

using namespace graphics;

namespace {
// The corners are stored as given, so callers must pass x1 <= x2 and y1 <= y2.
DrawObject shape(ObjKindCode kind, int x1, int y1, int x2, int y2, int fill = FillNone)
{
    DrawObject o;
    o.kind = kind;
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.fillStyle = fill;
    return o;
}

DrawObject line(ObjKindCode kind, const QList<QPoint>& points)
{
    DrawObject o;
    o.kind = kind;
    o.points = points;
    o.updateBox();
    return o;
}

DrawObject text(int x1, int y1, const QString& s)
{
    DrawObject o = shape(ObjKindCode::Text, x1, y1, x1 + 30, y1 + 11);
    o.text = s;
    o.fontName = QStringLiteral("DejaVu Sans");
    o.fontSize = 1.2;
    return o;
}

DrawObject picture(int x1, int y1, QImage img)
{
    // Box corners are inclusive, hence the - 1: a picture 4 pixels wide at x = 100 covers 100 to
    // 103.
    DrawObject o = shape(ObjKindCode::Picture, x1, y1, x1 + img.width() - 1, y1 + img.height() - 1);
    o.picture = std::move(img);
    return o;
}

QImage mono()
{
    QImage img(4, 4, QImage::Format_Mono);
    img.setColor(0, qRgb(0, 0, 0));
    img.setColor(1, qRgb(255, 255, 255));
    img.fill(1);
    // The single black pixel lies off centre, so a flipped or shifted picture would differ from
    // this one.
    img.setPixel(1, 2, 0);
    return img;
}

QImage colour()
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(200, 10, 40));
    img.setPixel(0, 0, qRgb(0, 0, 0));
    return img;
}

// The file with its single model chunk cut into three, as a large model is stored.
QByteArray threeChunks(const QByteArray& wmf, const QByteArray& model)
{
    const QList<QByteArray> one = DrawingModelChunks(model);
    // Finds the payload by its bytes, which works only while WriteDrawingWmf stores exactly the
    // chunk made from this model, in one piece. The model must also be small enough to fit a
    // single chunk.
    const qsizetype at = wmf.indexOf(one.first());
    // 26 is the size of the chunk header. Its model length and checksum describe the whole model,
    // so they stay valid in all three chunks; only number and count are overwritten below.
    const QByteArray header = one.first().left(26), data = one.first().mid(26);
    QByteArray records;
    const qsizetype third = data.size() / 3;
    for (int i = 0; i < 3; ++i) {
        // The last part takes the rest of the division: 100 bytes are cut into 33, 33 and 34.
        QByteArray chunk = header + data.mid(i * third, i == 2 ? -1 : third);
        qToLittleEndian<quint16>(quint16(i), chunk.data() + 14);
        qToLittleEndian<quint16>(3, chunk.data() + 16);
        QByteArray record(10, '\0');
        // The record size counts 16-bit words: 5 for the 10 bytes in front of the payload, then
        // the payload rounded up. A chunk of 59 bytes gives 5 + 30 = 35 words, which is 70 bytes
        // with the padding byte added below.
        qToLittleEndian<quint32>(quint32(5 + (chunk.size() + 1) / 2), record.data());
        qToLittleEndian<quint16>(0x0626, record.data() + 4);
        qToLittleEndian<quint16>(15, record.data() + 6);
        qToLittleEndian<quint16>(quint16(chunk.size()), record.data() + 8);
        records += record + chunk;
        if (chunk.size() % 2)
            records += '\0';
    }
    // Replace the one comment record (10 bytes before its payload) by the three.
    const qsizetype recordSize = qsizetype(qFromLittleEndian<quint32>(wmf.constData() + at - 10)) * 2;
    // The old record's size includes its padding, so the cut ends exactly where the next record
    // begins.
    return wmf.left(at - 10) + records + wmf.mid(at - 10 + recordSize);
}

// A short write counts as a failure too, not only a file that cannot be opened.
bool write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because QGuiApplication takes options of its
    // own, such as -platform, out of argc.
    if (argc != 3)
        return 2;
    const QDir corpus(QString::fromLocal8Bit(argv[1])), models(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(corpus.path());
    QDir().mkpath(models.path());

    DrawObject key = shape(ObjKindCode::Rectangle, 0, 0, 59, 31, FillSolid);
    // The umlaut and the sharp s take two bytes each in UTF-8, so the stored byte count differs
    // from the number of characters.
    key.tag = QStringLiteral("0/1/#27#65Grüße");
    DrawObject hatched = shape(ObjKindCode::Ellipse, 60, 0, 119, 31, FillHatched);
    hatched.penWidth = 3;
    hatched.drawMode = DrawModeCode::Alternate;
    DrawObject greeting = text(5, 40, QStringLiteral("Hallo Größe\nzwei"));
    greeting.tag = QStringLiteral("1/32101");
    greeting.fontBold = true;
    DrawObject inverted = picture(100, 40, mono());
    inverted.drawMode = DrawModeCode::InvertedPreview;
    DrawObject group;
    group.kind = ObjKindCode::Group;
    group.members = {shape(ObjKindCode::Rectangle, 1, 1, 5, 5), line(ObjKindCode::Line, {{0, 0}, {9, 9}})};
    DrawObject outer;
    outer.kind = ObjKindCode::Group;
    outer.members = {group, picture(20, 20, colour())};
    // Also sets the box of the inner group, which was copied in without one: 0 to 9 both ways from
    // its line. With the 3 x 2 picture at (20, 20) the outer box becomes (0, 0) to (22, 21).
    outer.updateBox();

    const QList<std::pair<QString, QList<DrawObject>>> drawings{
        {QStringLiteral("shapes"),
         {key, hatched, line(ObjKindCode::Line, {{0, 63}, {239, 0}}),
          line(ObjKindCode::Polyline, {{150, 10}, {160, 50}, {170, 10}})}},
        {QStringLiteral("text"), {greeting}},
        {QStringLiteral("pictures"), {picture(0, 0, mono()), inverted, picture(50, 50, colour())}},
        {QStringLiteral("groups"), {outer}},
        {QStringLiteral("empty"), {}},
    };
    // A failed write does not stop the loop; the remaining seeds are still written and the exit
    // code reports the failure.
    bool ok = true;
    for (const auto& [name, objects] : drawings) {
        const QByteArray model = EncodeDrawingModel(objects);
        const QByteArray wmf = WriteDrawingWmf(objects, 240, 64);
        ok &= write(corpus.filePath(QStringLiteral("drawing-%1.wmf").arg(name)), wmf);
        ok &= write(models.filePath(name + QStringLiteral(".bin")), model);
        if (name == QLatin1String("shapes"))
            ok &= write(corpus.filePath(QStringLiteral("drawing-chunks.wmf")), threeChunks(wmf, model));
    }
    return ok ? 0 : 1;
}
