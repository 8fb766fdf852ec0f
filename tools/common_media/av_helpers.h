// Small RAII wrappers around libavformat contexts, with errors turned into ToolFailure.
#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

#include <string>

namespace tools {

// libavformat's text for an error code.
std::string AvErrorText(int code);

// Throws ToolFailure("<what>: <libav text>") when code < 0; returns code otherwise.
int CheckAv(int code, const std::string& what);

// An opened and probed input file. `format` forces a demuxer (e.g. "h264"), `options` are demuxer options.
class MediaInput {
public:
    MediaInput(const std::string& path, const char* format = nullptr, AVDictionary** options = nullptr);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext* get() const { return ctx_; }
    AVFormatContext* operator->() const { return ctx_; }
    // Index of the first video stream (attached pictures excluded); -1 when there is none.
    int FirstVideoStream() const;

private:
    AVFormatContext* ctx_ = nullptr;
};

// A muxer writing to `path` in the named format; the file is closed (trailer not written) on destruction.
class MediaOutput {
public:
    MediaOutput(const std::string& path, const char* format);
    ~MediaOutput();
    MediaOutput(const MediaOutput&) = delete;
    MediaOutput& operator=(const MediaOutput&) = delete;

    AVFormatContext* get() const { return ctx_; }
    AVFormatContext* operator->() const { return ctx_; }
    void WriteHeader(AVDictionary** options = nullptr);
    void WritePacket(AVPacket* packet);
    // Writes the trailer and closes the file; throws when any of it fails.
    void Finish();

private:
    AVFormatContext* ctx_ = nullptr;
    bool io_open_ = false;
};

// An AVPacket owned for the scope.
class Packet {
public:
    Packet();
    ~Packet();
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;
    AVPacket* get() const { return pkt_; }
    AVPacket* operator->() const { return pkt_; }

private:
    AVPacket* pkt_;
};

}  // namespace tools
