// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

namespace varnelo {

// Screen readers get the drop-down lists of this window by their accessible
// names ("小数桁数"), with the entry shown as the value. Qt names a list by
// its value on Linux and leaves the name to a label beside it, which the
// lists here do not all have. Installed once; affects EditableList only.
void install_list_accessibility();

} // namespace varnelo
