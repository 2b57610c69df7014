#pragma once

// Asks for an archive and checks it whole, repairing it when it is damaged; says how it went.
void FixCompressedFile();
