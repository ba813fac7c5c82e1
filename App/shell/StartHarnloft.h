#pragma once

// Starts the server-list tool Harnloft from the program's own folder, without waiting for it
// and without a result; a failure to start it is only written to standard error.
void StartHarnloft();
