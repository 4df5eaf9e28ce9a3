// What the loader checks before it uses a part of a file, each check writing
// the reason in words when the part does not fit: which count, offset or
// index, with the numbers. A reason buffer holds MD2Model::kReasonSize
// characters; a longer reason is cut.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "ondo/md2/MD2Model.h"

namespace ondo {

// Writes a reason, printf style, cut to the buffer.
void WriteReason(char* reason, const char* format, ...);

// The header, read in full: counts not negative, one frame and every block
// of skins, texture coordinates, triangles and frames inside a source of
// sourceSize bytes. The GL command list is not the header's concern: a list
// that cannot be drawn leaves the triangles to draw.
bool HeaderFits(const MD2Header& header, uint32_t sourceSize, char* reason);

// Every triangle's vertex and texture coordinate indices inside their arrays.
bool TrianglesInside(const MD2Triangle* triangles, const MD2Header& header, char* reason);

// Why a source shorter than a header is refused.
void WriteShortHeader(char* reason, uint32_t bytesRead);

// Why a frame is refused: vertex decodes to a position that is not finite.
void WriteNonFinitePosition(char* reason, uint32_t frame, uint32_t vertex);

// Why a path does not open, from the Win32 error of the failed open.
void WriteOpenFailure(char* reason, DWORD error);

// The four bytes of an ident with what is not printable ASCII, a double
// quote or a backslash written as \xNN: "IDP2", "\x00\x01AB".
std::string EscapedIdent(const char (&ident)[4]);

// What a model that loads does not say of itself as an MD2 file of version 8
// ("version 7, not 8: read as version 8"); empty when it says so.
std::string FormatCaveat(const MD2Header& header);

// Puts in front of a reason that the file does not say it is an MD2 file of
// version 8, when its ident or version says otherwise: the likelier cause.
void PrefixFormatNote(char* reason, const MD2Header& header);

} // namespace ondo
