#pragma once

// Initialises libgcrypt once per process (without secure memory), unless the application
// already finished its initialisation. Any thread may call it.
void StartGcrypt();
