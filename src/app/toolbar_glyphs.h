#pragma once
#include <QIcon>

// The pictures of the eight toolbar buttons, our own artwork, drawn when the
// window is built.
enum class ToolbarGlyph { Load, Save, EditBuffer, Erase, BlankCheck, Program, Verify, Read };

QIcon toolbar_glyph(ToolbarGlyph glyph);
