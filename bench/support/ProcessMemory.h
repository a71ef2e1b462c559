#pragma once

// The benchmark process's memory as the kernel reports it (/proc/self/status), in bytes; -1 when
// it cannot be read.

// Resident now (VmRSS).
long ResidentBytes();
// The highest resident figure since the start or the last ResetPeakResident (VmHWM).
long PeakResidentBytes();
void ResetPeakResident();
