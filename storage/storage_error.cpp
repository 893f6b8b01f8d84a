// SPDX-FileCopyrightText: 2026 The Varnelo developers
//
// SPDX-License-Identifier: MIT

#include "storage/storage_error.h"

namespace varnelo {

// Each enumerator maps to a fixed name. The return after the switch gives an empty name only for a
// value outside the enumeration, such as one cast from an integer.
QString stored_file_name(StoredFile file) {
    switch (file) {
    case StoredFile::settings:
        return QStringLiteral("zofspcalc.ini");
    case StoredFile::records:
        return QStringLiteral("sp-dbase.txt");
    case StoredFile::tolerance:
        return QStringLiteral("varnelo-tolerance.ini");
    }
    return {};
}

} // namespace varnelo
