// The input checks of varnu-jetdump on a file image: the first byte picks the Jet version and
// the table definition page, the rest is the file. Where the checks pass, the page-map walk
// that libmdb then makes is replayed on exact-size copies, so a read it would make outside
// the file or the map is an ASan finding here.
#include "platform/jetdump/jetcheck.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

quint32 int32At(const unsigned char* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
int int16At(const unsigned char* p) { return int(p[0]) | int(p[1]) << 8; }

// libmdb's row lookup as it uses it for the page maps: the start with its flag bits.
std::vector<unsigned char> mapRow(const QByteArray& file, const JetCheck::Format& f, quint32 pointer)
{
    const qsizetype pageStart = qsizetype(pointer >> 8) * f.pageSize;
    std::vector<unsigned char> pg(file.begin() + pageStart, file.begin() + pageStart + f.pageSize);
    const int row = int(pointer & 0xff);
    const int start = int16At(&pg.at(size_t(f.rowCountOffset + 2 + 2 * row)));
    const int end = row == 0 ? f.pageSize : int16At(&pg.at(size_t(f.rowCountOffset + 2 * row))) & 0x1fff;
    const size_t len = size_t(end - (start & 0x1fff));
    return std::vector<unsigned char>(pg.begin() + start, pg.begin() + start + qsizetype(len));
}

void walkUsageMap(const QByteArray& file, const JetCheck::Format& f, const std::vector<unsigned char>& map)
{
    const unsigned char* m = map.data();
    if (map.at(0) == 0) {
        const size_t bits = (map.size() - 5) * 8;
        volatile unsigned sum = int32At(m + 1);
        for (size_t i = 0; i < bits; ++i)
            sum = sum + (m[5 + i / 8] >> (i % 8) & 1);
        return;
    }
    for (size_t at = 1; at + 4 <= map.size(); at += 4) {
        const quint32 pg = int32At(m + at);
        if (pg == 0)
            continue;
        const qsizetype from = qsizetype(pg) * f.pageSize;
        const std::vector<unsigned char> bitmap(file.begin() + from, file.begin() + from + f.pageSize);
        volatile unsigned sum = 0;
        for (size_t i = 4; i < bitmap.size(); ++i)
            sum = sum + bitmap[i];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const JetCheck::Format f = data[0] & 0x80 ? JetCheck::jet3() : JetCheck::jet4();
    const quint32 tdef = data[0] & 0x7f;
    // An exact-size copy, so that a read past the end of the file is caught.
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    (void)JetCheck::recordedRows(file, f, tdef);
    if (!JetCheck::tableProblem(file, f, tdef).isEmpty())
        return 0;
    const unsigned char* def = reinterpret_cast<const unsigned char*>(file.constData()) + qsizetype(tdef) * f.pageSize;
    walkUsageMap(file, f, mapRow(file, f, int32At(def + f.usageMapOffset)));
    (void)mapRow(file, f, int32At(def + f.freeMapOffset));
    return 0;
}
