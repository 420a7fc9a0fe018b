/*
 * Builds audio files as byte vectors in memory and measures the pitch of decoded samples. The WAV
 * side is layered: integers are appended in little-endian order, the format body and sample bytes
 * are each wrapped as chunks, and the RIFF header goes on last because it needs the total size.
 * The Ogg side runs the libvorbis encoder from setup to cleanup in one call. Sine supplies test
 * tones, and ZeroCrossingHz can recover their frequency.
 */
#include "sound_files.h"

#include <cmath>
#include <fstream>
#include <numbers>

#include <vorbis/vorbisenc.h>

namespace test_audio {

void Put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutChunk(Bytes& b, const char* tag, const Bytes& body) {
  b.insert(b.end(), tag, tag + 4);
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  // The pad is not counted in the size field: a 3-byte body is written as size 3 followed by 4
  // bytes.
  if (body.size() % 2) b.push_back(0);
}

Bytes FormatChunkBody(const WavFormat& s) {
  // A negative override means derive the value, so 0 can still be written as a deliberate wrong
  // one. For 16-bit stereo at 44100 Hz, align is 2 * 16 / 8 = 4 and the rate 176400. The derived
  // rate uses whichever align was chosen, overridden or not.
  const std::uint32_t align =
      s.blockAlign >= 0 ? static_cast<std::uint32_t>(s.blockAlign) : s.channels * s.bits / 8u;
  const std::uint32_t rate = s.byteRate >= 0 ? static_cast<std::uint32_t>(s.byteRate) : s.sampleRate * align;
  Bytes b;
  Put16(b, s.format);
  Put16(b, s.channels);
  Put32(b, s.sampleRate);
  Put32(b, rate);
  Put16(b, static_cast<std::uint16_t>(align));
  Put16(b, s.bits);
  return b;
}

Bytes Riff(const Bytes& chunks) {
  Bytes b = {'R', 'I', 'F', 'F'};
  // The 4 counts the WAVE tag; the 8 bytes of RIFF tag and size are left out.
  Put32(b, static_cast<std::uint32_t>(4 + chunks.size()));
  b.insert(b.end(), {'W', 'A', 'V', 'E'});
  b.insert(b.end(), chunks.begin(), chunks.end());
  return b;
}

Bytes Wav(const WavFormat& format, const Bytes& data) {
  Bytes chunks;
  PutChunk(chunks, "fmt ", FormatChunkBody(format));
  PutChunk(chunks, "data", data);
  return Riff(chunks);
}

Bytes Pcm16(const std::vector<std::int16_t>& samples) {
  Bytes b;
  for (std::int16_t s : samples)
    Put16(b, static_cast<std::uint16_t>(s));
  return b;
}

std::vector<std::int16_t> Sine(double hz, double seconds, int sampleRate) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(seconds * sampleRate));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::int16_t>(
        16383.0 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate));
  return out;
}

Bytes EncodeOgg(const std::vector<float>& interleaved, int channels, int sampleRate) {
  vorbis_info info;
  vorbis_info_init(&info);
  // On refusal only the info struct has been set up, so it alone is cleared.
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 7);

  Bytes out;
  ogg_page page;
  auto writePage = [&] {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  };
  ogg_packet head, comm, code;
  vorbis_analysis_headerout(&dsp, &comment, &head, &comm, &code);
  ogg_stream_packetin(&stream, &head);
  ogg_stream_packetin(&stream, &comm);
  ogg_stream_packetin(&stream, &code);
  // Flushing forces the headers out even if the page is not full, since Vorbis audio has to begin
  // on a fresh page.
  while (ogg_stream_flush(&stream, &page))
    writePage();

  const int frames = static_cast<int>(interleaved.size()) / channels;
  float** buffer = vorbis_analysis_buffer(&dsp, frames);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      buffer[c][i] = interleaved[static_cast<std::size_t>(i * channels + c)];
  vorbis_analysis_wrote(&dsp, frames);
  // Writing zero frames marks the end of the stream, which lets the encoder release its last
  // blocks.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page))
        writePage();
    }
  }
  while (ogg_stream_flush(&stream, &page))
    writePage();
  // Teardown runs in reverse, because the block refers to the dsp state and that to the info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Counts rising crossings in the first channel of interleaved samples. The stride is the channel
// count and must be positive. N crossings span N - 1 periods: frames 100, 200 and 300 at 44100 Hz
// give 2 periods in 200 frames, or 441 Hz. Fewer than two give 0.
double ZeroCrossingHz(const std::vector<std::int16_t>& samples, int stride, int sampleRate) {
  std::size_t first = 0, last = 0;
  int crossings = 0;
  for (std::size_t i = static_cast<std::size_t>(stride); i < samples.size();
       i += static_cast<std::size_t>(stride))
    if (samples[i - static_cast<std::size_t>(stride)] < 0 && samples[i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  if (crossings < 2) return 0;
  const double seconds = static_cast<double>((last - first) / static_cast<std::size_t>(stride)) / sampleRate;
  return (crossings - 1) / seconds;
}

}  // namespace test_audio
