// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

// Gives the file at `path` to another user (nobody), as a file of someone
// else's in a shared folder. False where the system has no such owners or
// this process may not give a file away (only root may).
bool give_to_another_user(const QString& path);
