// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace varnelo {

// The messages the program shows are plain records: the calculation and the
// stored files say what to tell the operator, the window shows it.

enum class MessageIcon { none, question, warning };

// A modal message box with one OK button. An empty title means the box shows
// the program's name.
struct Message {
    QString prompt;
    QString title;
    MessageIcon icon = MessageIcon::none;

    friend bool operator==(const Message&, const Message&) = default;
};

} // namespace varnelo
