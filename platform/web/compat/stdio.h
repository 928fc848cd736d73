#pragma once
// The page's libc has no renameat2; the save code then takes its check-then-rename path, as on
// a file system without an atomic no-replace rename.
#include_next <stdio.h>

#include <errno.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
static inline int renameat2(int, const char*, int, const char*, unsigned int) {
    errno = ENOSYS;
    return -1;
}
#endif
