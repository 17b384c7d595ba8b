// A sound server of the test's own whose one sink plays to nothing, and what
// reaches it: a program given its address plays there and nowhere else.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace zentavi::test {

// PulseAudio's own server, or PipeWire's stand-in for it (a desktop's
// default since Debian 12): the two start a new stream differently.
enum class SoundServer { kPulseAudio, kPipeWire };

class NullSink {
 public:
  // Empty address() when the server did not come up (or is not installed).
  explicit NullSink(SoundServer server = SoundServer::kPulseAudio);
  NullSink(const NullSink&) = delete;
  NullSink& operator=(const NullSink&) = delete;
  ~NullSink();

  // For PULSE_SERVER.
  const std::string& address() const { return address_; }
  // Streams playing into the sink (not corked), or -1 when it cannot tell.
  int playingStreams() const;
  // The loudest sample (0 to 32768) that reached the sink over `ms`; -1
  // when it cannot tell.
  int loudestSampleOver(int ms) const;

 private:
  std::string folder_;
  std::string address_;
  // Stopped in the reverse of the order they started in.
  std::vector<std::unique_ptr<Process>> servers_;
};

}  // namespace zentavi::test
