#pragma once
// The title board of the title screen ("Main_Title.png", 520 x 190): a rounded white box and the
// game's name in it, with the tag line under it.
namespace title {

struct Box {
    double x, y, w, h, r;
};
inline constexpr Box kBoard{10, 20, 500, 150, 56};
// The name and the tag line are fitted to these widths, so their letters, outline included, stay
// clear of the board's rounded edge.
inline constexpr double kNameWidth = 380, kTagWidth = 280;

}  // namespace title
