// The Windows form of Horlex's file handling: wide-character file functions for UTF-8
// paths, a file's identity from its volume serial number and file index, and the output
// put in place with MoveFileExW.

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

#include "horlex_files.h"

namespace horlex {
namespace {

std::wstring Wide(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

std::string Utf8(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(length - 1));
  return utf8;
}

// The temporary file of this run, for the console control handler.
wchar_t g_temporary[MAX_PATH + 1];

BOOL WINAPI RemoveTemporary(DWORD) {
  if (g_temporary[0] != L'\0') DeleteFileW(g_temporary);
  return FALSE;  // the default handler ends the process
}

// The identity of the file at `path`; false when it cannot be opened.
bool Identify(const std::wstring& path, BY_HANDLE_FILE_INFORMATION* info) {
  const HANDLE handle =
      CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(handle, info) != 0;
  CloseHandle(handle);
  return known;
}

// A stdio stream on an open handle; closes the handle when that fails.
std::FILE* StreamOf(HANDLE handle, int flags, const char* mode) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, mode);
  if (file == nullptr) _close(fd);
  return file;
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/:");
  if (separator == std::wstring::npos) return L".";
  if (path[separator] == L':') return path.substr(0, separator + 1) + L".";
  return path.substr(0, separator + 1);
}

}  // namespace

void PrepareProcess() { SetConsoleCtrlHandler(RemoveTemporary, TRUE); }

std::vector<std::string> CommandLine(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

bool IsSameFile(const char* in_path, const char* out_path) {
  // The C runtime's stat() has no file identity (st_ino is 0 for every file).
  BY_HANDLE_FILE_INFORMATION in_info;
  BY_HANDLE_FILE_INFORMATION out_info;
  return Identify(Wide(in_path), &in_info) && Identify(Wide(out_path), &out_info) &&
         in_info.dwVolumeSerialNumber == out_info.dwVolumeSerialNumber &&
         in_info.nFileIndexHigh == out_info.nFileIndexHigh && in_info.nFileIndexLow == out_info.nFileIndexLow;
}

std::FILE* OpenInput(const char* path) {
  const HANDLE handle =
      CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  // Only a file on a disk: not a device such as CON or NUL, not a pipe.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(handle);
    return nullptr;
  }
  return StreamOf(handle, _O_RDONLY, "rb");
}

bool OutputFile::Create(const char* path) {
  const std::wstring target = Wide(path);
  target_ = path;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  // An existing output must be writable; a device (NUL, COM1) or a pipe is written directly.
  const HANDLE existing = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
  } else if (GetFileType(existing) != FILE_TYPE_DISK) {
    stream_ = StreamOf(existing, _O_WRONLY, "wb");
    return stream_ != nullptr;
  } else {
    CloseHandle(existing);
  }
  wchar_t temporary[MAX_PATH + 1];
  if (GetTempFileNameW(FolderOf(target).c_str(), L"hlx", 0, temporary) == 0) return false;
  std::wcscpy(g_temporary, temporary);
  const HANDLE handle = CreateFileW(temporary, GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DeleteFileW(temporary);
    g_temporary[0] = L'\0';
    return false;
  }
  temporary_ = Utf8(temporary);
  stream_ = StreamOf(handle, _O_WRONLY, "wb");
  if (stream_ == nullptr) {
    Discard();
    return false;
  }
  return true;
}

bool OutputFile::Commit() {
  const bool written = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (temporary_.empty()) return written;
  if (written &&
      MoveFileExW(Wide(temporary_.c_str()).c_str(), Wide(target_.c_str()).c_str(), MOVEFILE_REPLACE_EXISTING) != 0) {
    temporary_.clear();
    g_temporary[0] = L'\0';
    return true;
  }
  Discard();
  return false;
}

void OutputFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) {
    DeleteFileW(Wide(temporary_.c_str()).c_str());  // a failed removal is not reported
    temporary_.clear();
    g_temporary[0] = L'\0';
  }
}

}  // namespace horlex
