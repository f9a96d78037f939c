// The FSOUND-style operations the FMOD programs call: samples played on numbered channels
// (starting a channel again cuts its previous sound) and a looping music stream.
// Samples and streams are opaque pointers, null on failure; channels are plain numbers, -1 on
// failure. Call from one thread.
#pragma once

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;

constexpr int FSOUND_FREE = -1;               // "any free index" / "any free channel"
constexpr unsigned FSOUND_LOOP_NORMAL = 2;    // the sound repeats from its start
constexpr unsigned FSOUND_NORMAL = 0x130;     // 16-bit mono signed: the ordinary sample mode

// Starts the output at `mixrate` with `maxchannels` numbered channels (1 to 64).
bool FSOUND_Init(int mixrate, int maxchannels, unsigned flags);
// Stops everything and frees every sample and stream.
void FSOUND_Close();

// index: a sample index or FSOUND_FREE. offset and length pick a byte range (0, 0: whole file).
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned mode, int offset, int length);
// Plays the sample on `channel` (restarting it) or on a free channel; returns the channel or -1.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);
// True while something plays on the channel.
bool FSOUND_IsPlaying(int channel);

FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned mode, int offset, int length);
// Plays the stream from its start on `channel` or on a free channel; returns the channel or -1.
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
