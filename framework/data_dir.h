// Where a program finds its resources. The programs open their pictures, sounds and fonts by
// paths relative to the working directory ("./res/...", shovehall "./image_data/..."), which is
// right in the build tree's run folders but not for an installed program started from a menu
// (its working directory is then the player's home folder). enter_data_dir(), called first
// thing in every main (through enter_program), changes to the installed data folder then:
//     <folder of the executable>/SUITE_DATA_FROM_BIN/<program>
// (for example /usr/bin/../share/arcade-suite/gloopspire), or else to the executable's own folder
// when the resources sit there (a build tree's run folder started from elsewhere). It stays put
// when resources sit beside the working directory (the run folders, or a copy the player made),
// or when neither place has them.
//
// Paths the player gives on the command line (a recording file, a picture to write) keep
// meaning the player's own folder: the session options make them absolute before this runs.
#pragma once

#include <filesystem>

// Changes to the data folder when needed (see above); returns the original working directory.
std::filesystem::path enter_data_dir();

// Main's first step: takes the recording options out of argv (ReplaySession::take_options, which
// makes their paths absolute while the player's folder is still current), then enter_data_dir().
std::filesystem::path enter_program(int& argc, char** argv);

// The choice itself, without touching the process: the folder to change to, or an empty path
// to stay in cwd. exe is the running executable's path.
std::filesystem::path choose_data_dir(const std::filesystem::path& cwd, const std::filesystem::path& exe);
