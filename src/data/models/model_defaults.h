#pragma once

#include <QtGlobal>

// Values the records take when a backup leaves a member out.
namespace ModelDefaults {

inline constexpr qint64 kColor = 0xFF2196F3; // opaque Material blue
inline constexpr qint64 kCardColor = 0xFFFFFFFF; // opaque white
inline constexpr char kSectionIcon[] = "folder";

} // namespace ModelDefaults
