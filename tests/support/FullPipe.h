// Standard error for a program that is never read.
#pragma once

#include "platform/files/Descriptor.h"

// A pipe that is full, as one is that nobody reads. Its writer waits, as on any pipe that it is given.
class FullPipe {
public:
    FullPipe();

    int Writing() const { return m_writing.Get(); }

private:
    platform::Descriptor m_reading;
    platform::Descriptor m_writing;
};
