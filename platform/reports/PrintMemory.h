#pragma once

namespace Reports {

// How the process's C library keeps freed memory, set once by each program that prints, at its
// start (the allocator is the whole process's: a library does not change it on its own).
// A paged device (a PDF, a printer) builds each page's content in a buffer of some megabytes,
// compresses it and frees it. By default the C library hands such memory back to the system at
// once and takes it again for the next page, faulting every page of it in anew: a third of the
// time of a long PDF. Keeping freed memory for the next page (up to a bound) spares that.
// Nothing but glibc's allocator is changed; elsewhere it does nothing.
void keepMemoryBetweenPages();

} // namespace Reports
