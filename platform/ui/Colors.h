#pragma once

#include <QColor>
#include <QtGlobal>

// Colours of the windows, written as the Windows values $00BBGGRR that the
// program's look is defined by.
namespace ui {

inline QColor fromWindowsColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace colors {
inline constexpr quint32 gridOdd = 0xE6EFEF;      // grid cells of odd record numbers
inline constexpr quint32 gridEven = 0xEFF7F7;     // grid cells of even record numbers
inline constexpr quint32 gridHighlight = 0x9CDEF7; // the selected or focused cell
inline constexpr quint32 browseGrey = 0xE8E8E8;   // data controls in browse mode
inline constexpr quint32 backdrop = 0x535353;     // the dimmed backdrop behind modal windows
inline constexpr quint32 moneyGreen = 0xC0DCC0;   // the library's "money green"
inline constexpr quint32 skyBlue = 0xF0CAA6;      // the library's "sky blue"
} // namespace colors

} // namespace ui
