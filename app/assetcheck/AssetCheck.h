#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// `build/plumwick --check-assets DIR`: is a folder of art ready for the game? Every name of the
// inventory present under its exact name, pictures that decode at a size the game's hit tests
// can live with, skeletons with their atlas and every name the game uses, particle definitions
// that load with their texture, sounds that are MP3 files the mixer plays, of a fitting length.
namespace assetcheck {

struct Problem {
    std::string file;
    std::string what;   // what is wrong
    std::string needs;  // what the game needs
};

std::vector<Problem> checkFolder(const std::string& dir);

// Prints the table of problems, per language the voice files that fall back to English (they still
// play, so they are no problem) and a summary line; the exit status: 0 when nothing would break
// play, 1 when something would, 2 when DIR is not a folder.
int runCheck(const std::string& dir, std::ostream& out, std::ostream& err);

}  // namespace assetcheck
