#pragma once

// Lets the ZIP kit take the program's DOS paths and keep DOS attributes as the file system does.
void ConnectZipKitToDosFs();
