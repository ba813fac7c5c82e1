#pragma once

// Ends the program at once (a cancelled or failed start-up step): every event loop returns and
// the program exits with the code.
void EndProgram(int exitCode);
