// Keeps the library non-empty until its code arrives.
