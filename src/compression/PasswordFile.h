#pragma once

#include "core/compression/PasswordFileFormat.h"

// Reads the password file into the password field, as start-up and the settings load do:
// a missing file leaves the password as it is; a file that cannot be read, or holds no
// password the field can take, is reported in the error log and on the Messages page and
// leaves the password as it is. "Save Password" is disabled afterwards in every case.
void LoadPasswordFile();

// Lists a failure of the last password file load on the Messages page once the report window
// exists; start-up calls it after creating its windows.
void ListPasswordFileFailure();
