/*
 * Small wrappers around libav calls: CheckAv turns a negative code into a ToolFailure carrying
 * AvErrorText's message, and NewPacket reports a failed allocation as std::bad_alloc.
 */
#include "av_helpers.h"

#include "tool_failure.h"

#include <new>

namespace tools {

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

int CheckAv(int code, const std::string& what) {
  if (code < 0) throw ToolFailure(what + ": " + AvErrorText(code));
  return code;
}

PacketPtr NewPacket() {
  PacketPtr packet(av_packet_alloc());
  if (!packet) throw std::bad_alloc();
  return packet;
}

}  // namespace tools
