// KERNEL32 file subset of the layer: handles over POSIX descriptors.
#pragma once

#include "win32/base.h"

// Error codes of the file calls besides the common ones of base.h.
#define ERROR_GEN_FAILURE 31
#define ERROR_DISK_FULL 112
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_CANT_ACCESS_FILE 1920
#define ERROR_CANT_RESOLVE_FILENAME 1921
#define ERROR_INVALID_ADDRESS 487
#define ERROR_FILE_INVALID 1006
#define ERROR_MAPPED_ALIGNMENT 1132

#define GENERIC_READ 0x80000000L
#define GENERIC_WRITE 0x40000000L
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

// File mappings: read-only views of whole files.
#define PAGE_READONLY 0x02
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004

// OpenFile styles.
#define OF_READ 0x00000000
// The access styles are numbers in the low bits, not separate flags: OF_READ | OF_WRITE is 1,
// which is still write access alone.
#define OF_WRITE 0x00000001
#define OF_READWRITE 0x00000002
#define OF_SHARE_COMPAT 0x00000000
#define OF_SHARE_EXCLUSIVE 0x00000010
#define OF_SHARE_DENY_WRITE 0x00000020
// The sharing styles also form one field: 0x30 equals OF_SHARE_EXCLUSIVE | OF_SHARE_DENY_WRITE, so
// compare the whole field instead of testing single bits.
#define OF_SHARE_DENY_READ 0x00000030
#define OF_SHARE_DENY_NONE 0x00000040
#define OF_PARSE 0x00000100
#define OF_DELETE 0x00000200
#define OF_VERIFY 0x00000400
#define OF_CANCEL 0x00000800
#define OF_CREATE 0x00001000
#define OF_PROMPT 0x00002000
#define OF_EXIST 0x00004000
#define OF_REOPEN 0x00008000
#define HFILE_ERROR ((HFILE)-1)
#define OFS_MAXPATHNAME 128

#ifndef RC_INVOKED

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// The structure is declared but has no members here, so code that includes this header can pass a
// pointer, normally null, but cannot create one.
typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

typedef struct _OFSTRUCT {
    // Holds the structure's size, which fits a byte: 8 bytes of fields plus the 128 of szPathName
    // make 136.
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    CHAR szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;

// File handles are small integers, so a HFILE from OpenFile cast to HANDLE
// names the same open file, as on Win32.
HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD creation,
                          DWORD flags, HANDLE templateFile);
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD countRead, LPOVERLAPPED overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD countWritten, LPOVERLAPPED overlapped);
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod);
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL WINAPI CloseHandle(HANDLE object);
BOOL WINAPI DeleteFileA(LPCSTR path);
HFILE WINAPI OpenFile(LPCSTR path, LPOFSTRUCT info, UINT style);
HFILE WINAPI _lclose(HFILE file);

// A mapping of a file opened for reading, PAGE_READONLY only and unnamed;
// null on failure (ERROR_FILE_INVALID for an empty file). Its views stay
// valid after CloseHandle of the mapping and of the file, until
// UnmapViewOfFile. A view's offset is a multiple of 64 KiB; bytes 0 maps to
// the end of the mapping.
HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect, DWORD maximumSizeHigh,
                                 DWORD maximumSizeLow, LPCSTR name);
LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
BOOL WINAPI UnmapViewOfFile(LPCVOID view);

#endif // RC_INVOKED
