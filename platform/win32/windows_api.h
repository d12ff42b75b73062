#pragma once
// <windows.h> for the Win32 sources only: never include this from a header that
// portable code includes (the system's macros would rename DeleteFile, CopyFile,
// MessageBox ...).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
