// The PC speaker: a square wave of 1193182 / divisor Hz for a number of milliseconds.
#pragma once

namespace kelpo {

class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void tone(int divisor, int milliseconds) = 0;
};

class SilentSpeaker final : public Speaker {
  public:
    void tone(int, int) override {}
};

}  // namespace kelpo
