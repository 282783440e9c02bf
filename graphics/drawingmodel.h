#pragma once
// Our object model as bytes, and those bytes split into the comment records of a drawing file.
//
// Model (little-endian): u32 object count, then each object as i32 kind, x1, y1, x2, y2; u32
// point count and i32 x, y per point; i32 fillStyle, fillColor, penColor; f64 penWidth; i32
// drawMode; tag and font name as strings; f64 fontSize; u8 bold 1 | italic 2 | underline 4; text
// as a string; picture as u32 QImage format (0: none), u32 byte count and PNG; u32 member count
// and the members the same way. Strings are u32 byte count + UTF-8.
//
// Chunk (one comment record each): "VARNU-DRAWING", u8 format version, u16 chunk number, u16
// chunk count, u32 model length, u32 CRC-32 of the model, then the chunk's share of the model.
#include "drawobject.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace graphics {

constexpr int DrawingModelVersion = 1;
constexpr int DrawingMaxDepth = 64;           // nesting of groups
constexpr int DrawingMaxObjects = 200000;     // objects in all, members included
constexpr int DrawingMaxCoordinate = 1000000; // largest magnitude of a box corner or point

// Pictures keep format and pixels exactly, except in formats that PNG cannot hold exactly (30-bit,
// premultiplied 64-bit and floating-point formats): those are kept as Format_RGBA64.

[[nodiscard]] QByteArray EncodeDrawingModel(const QList<DrawObject>& objects);
// Nothing when the bytes are not exactly one model within the limits (every count is checked
// against the bytes left before anything is allocated; pictures together are capped too).
[[nodiscard]] std::optional<QList<DrawObject>> DecodeDrawingModel(QByteArrayView model);

// Payloads of the comment records that carry the model; each fits one comment escape.
[[nodiscard]] QList<QByteArray> DrawingModelChunks(const QByteArray& model);
// The model joined from the comment payloads of a file (others are skipped); nothing when there
// is no chunk of ours, or when they do not make one complete, consistent model.
[[nodiscard]] std::optional<QByteArray> JoinDrawingModel(const QList<QByteArray>& comments);
// Whether any comment payload is a chunk of ours (a file we wrote, even when damaged).
[[nodiscard]] bool HasDrawingModelChunk(const QList<QByteArray>& comments);

} // namespace graphics
