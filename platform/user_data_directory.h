// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace varnelo {

// The user's own folder for the program's files, used when the program's
// folder cannot hold them: on Linux "varnelo" under $XDG_DATA_HOME, or under
// $HOME/.local/share when that is unset, empty or relative, as the XDG base
// directory rules say; on Windows the roaming application data folder. Empty
// when there is none (no absolute HOME): the program then has no place for
// its files, and never falls back to the root or the working directory.
QString user_data_directory();

} // namespace varnelo
