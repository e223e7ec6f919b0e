/*
 * Decodes WAV files into mono float samples and mixes the sounding voices into an interleaved
 * stream. The game thread passes a list of voices to Publish; Render, on the output thread, picks
 * up the newest list, and Take matches it by id to the voices already playing. From then on each
 * voice advances its own cursor, and the published position counts only at a start or when seeks
 * changes. The threads share pending_ and fresh_ under handOff_; the playing voices belong to the
 * output thread.
 */
#include "engine/audio/AudioPlayback.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Little-endian, so the highest byte is folded in first: 44 AC gives 0xAC44, which is 44100.
std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

float SampleAt(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f = 0.f;
        std::memcpy(&f, p, 4);
        return std::isfinite(f) ? std::clamp(f, -1.f, 1.f) : 0.f;
    }
    switch (bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.99.
        case 8: return (static_cast<float>(p[0]) - 128.f) / 128.f;
        case 16: return static_cast<float>(static_cast<std::int16_t>(Le(p, 2))) / 32768.f;
        case 24: {
            // Moved to the top of the word and back down, so that bit 23 fills the upper byte as
            // the sign: FF FF FF becomes -1.
            std::int32_t v = static_cast<std::int32_t>(Le(p, 3) << 8) >> 8;
            return static_cast<float>(v) / 8388608.f;
        }
        default: return static_cast<float>(static_cast<std::int32_t>(Le(p, 4))) / 2147483648.f;
    }
}

struct SampleCache {
    // Null entries are kept as well, so a clip that failed is not read from disk again.
    std::unordered_map<std::string, std::shared_ptr<const ClipSamples>> byName;
};
}  // namespace

std::shared_ptr<const ClipSamples> ClipSamples::ReadWav(const std::vector<unsigned char>& b, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataBytes = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t size = Le(&b[at + 4], 4);
        const std::size_t body = at + 8;
        // Compared with the bytes left rather than added to body, so a huge size cannot wrap
        // round.
        if (size > b.size() - body) {
            error = "a chunk runs past the end of the file";
            return nullptr;
        }
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            format = static_cast<int>(Le(&b[body], 2));
            channels = static_cast<int>(Le(&b[body + 2], 2));
            rate = static_cast<int>(Le(&b[body + 4], 4));
            bits = static_cast<int>(Le(&b[body + 14], 2));
            // The extensible header keeps the real format code in the first two bytes of its
            // sub-format field, at offset 24.
            if (format == 0xFFFE && size >= 26) format = static_cast<int>(Le(&b[body + 24], 2));
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            data = &b[body];
            dataBytes = size;
        }
        // Chunks are padded to an even length: a 5-byte body is followed by one spare byte.
        at = body + size + (size & 1);
    }
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat) {
        error = "not PCM or 32-bit float samples (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)";
        return nullptr;
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        error = "has " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return nullptr;
    }
    if (!data) {
        error = "has no data chunk";
        return nullptr;
    }
    // Not zero, as bits and channels were checked above. Stereo 16-bit gives 4, so 10 data bytes
    // make 2 frames and the last 2 bytes are dropped.
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
    auto s = std::make_shared<ClipSamples>();
    s->rate = rate;
    s->data.resize(dataBytes / frameBytes);
    for (std::size_t i = 0; i < s->data.size(); ++i) {
        float sum = 0.f;
        for (int c = 0; c < channels; ++c)
            sum += SampleAt(data + i * frameBytes + static_cast<std::size_t>(c * (bits / 8)), bits, isFloat);
        s->data[i] = sum / static_cast<float>(channels);
    }
    return s;
}

std::shared_ptr<const ClipSamples> ClipSamples::Of(const AudioClip& clip) {
    auto cache = Assets::Shared<SampleCache>("clip samples");
    auto it = cache->byName.find(clip.name);
    if (it != cache->byName.end()) return it->second;
    const std::string file = std::string(kFolder) + "/" + clip.name + ".wav";
    std::ifstream in(Assets::root() / file, std::ios::binary);
    std::shared_ptr<const ClipSamples> samples;
    std::string error = "cannot be read";
    if (in) {
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        samples = ReadWav(bytes, error);
    }
    if (!samples) Debug::WriteOnce(LogLevel::Error, "Audio clip '" + clip.name + "': " + file + " " + error);
    cache->byName.emplace(clip.name, samples);
    return samples;
}

// At least 1, because Take divides by it.
AudioPlayback::AudioPlayback(int outputRate) : rate_(std::max(1, outputRate)) {}

// A snapshot the output has not taken yet is replaced, not queued, so only the newest is heard.
void AudioPlayback::Publish(std::vector<PlaybackVoice>& voices) {
    std::lock_guard<std::mutex> lock(handOff_);
    std::swap(pending_, voices);
    fresh_ = true;
}

void AudioPlayback::Start(Playing& p, const PlaybackVoice& v) {
    p.id = v.id;
    p.samples = v.samples;
    // Seconds to samples: 0.5 s at 44100 Hz starts at 22050.
    p.cursor = v.samples ? v.position * v.samples->rate : 0.0;
    // Equal from the outset, so a new or re-sought voice does not fade in.
    p.gain = p.target = v.gain;
    p.seeks = v.seeks;
    p.finished = false;
}

void AudioPlayback::Take(const std::vector<PlaybackVoice>& voices) {
    for (std::size_t i = 0; i < count_; ++i) playing_[i].listed = false;
    for (const PlaybackVoice& v : voices) {
        Playing* p = nullptr;
        for (std::size_t i = 0; i < count_ && !p; ++i)
            if (playing_[i].id == v.id) p = &playing_[i];
        if (!p) {
            // Tried again with each snapshot, so a voice left out for want of room can join later,
            // from its position then.
            if (count_ == kMaxVoices || !v.samples) continue;
            p = &playing_[count_++];
            Start(*p, v);
        } else if (p->seeks != v.seeks) {
            Start(*p, v);
        }
        p->listed = true;
        p->target = v.gain;
        p->held = v.held;
        p->loop = v.loop;
        // A 44100 Hz clip at pitch 1 on a 48000 Hz output moves 0.91875 samples a frame; a
        // negative pitch runs backwards.
        p->step = static_cast<double>(v.pitch) * p->samples->rate / rate_;
    }
    // Gone from the model (stopped, or ended there first): faded out over the next buffer.
    for (std::size_t i = 0; i < count_; ++i)
        if (!playing_[i].listed) playing_[i].target = 0.f;
}

void AudioPlayback::Render(float* out, int frames, int channels) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.f);
    bool took = false;
    // If Publish holds the lock, this buffer goes on with the voices it has and the next one tries
    // again.
    if (handOff_.try_lock()) {
        if (fresh_) {
            std::swap(current_, pending_);
            fresh_ = false;
            took = true;
        }
        handOff_.unlock();
    }
    if (took) Take(current_);

    for (std::size_t i = 0; i < count_; ++i) {
        Playing& p = playing_[i];
        if (p.finished || !p.samples || p.samples->data.empty()) continue;
        if (p.held || p.step == 0.0) {
            p.gain = 0.f;  // comes back from silence, so a resume does not click
            continue;
        }
        const std::vector<float>& d = p.samples->data;
        const double size = static_cast<double>(d.size());
        const float from = p.gain, to = p.target;
        for (int f = 0; f < frames; ++f) {
            const std::size_t at = static_cast<std::size_t>(p.cursor);
            const float frac = static_cast<float>(p.cursor - static_cast<double>(at));
            // The last sample blends into the first in a loop, otherwise into itself, so next
            // stays in range.
            const std::size_t next = at + 1 < d.size() ? at + 1 : (p.loop ? 0 : at);
            const float s = d[at] + (d[next] - d[at]) * frac;
            // Reaches the target on the last frame: from 1 to 0 over 4 frames gives 0.75, 0.5,
            // 0.25, 0.
            const float g = to + (from - to) * static_cast<float>(frames - 1 - f) / static_cast<float>(frames);
            for (int c = 0; c < channels; ++c) out[f * channels + c] += g * s;
            p.cursor += p.step;
            if (p.cursor >= size || p.cursor < 0.0) {
                if (!p.loop) {
                    p.finished = true;
                    break;
                }
                // With 100 samples, 100.5 wraps to 0.5 and -0.5 to 99.5.
                p.cursor = std::fmod(p.cursor, size);
                if (p.cursor < 0.0) p.cursor += size;
                // Adding size to a tiny negative can round to size itself, one past the last
                // sample.
                if (p.cursor >= size) p.cursor = 0.0;
            }
        }
        p.gain = to;
    }

    // A voice leaves once the model has let it go and it is silent; one that ended here first
    // stays (silent) while the model still lists it, so it is not started again.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        Playing& p = playing_[i];
        if (!p.listed && (p.finished || p.gain <= 0.f)) continue;
        if (kept != i) playing_[kept] = std::move(p);
        ++kept;
    }
    // Clears the freed slots, which lets go of their samples.
    for (std::size_t i = kept; i < count_; ++i) playing_[i] = Playing{};
    count_ = kept;
    // Room for a few loud sounds at once before the sum clips.
    for (int k = 0; k < frames * channels; ++k) out[k] = std::clamp(out[k] * kHeadroom, -1.f, 1.f);
}

}  // namespace engine
