#pragma once
// Hours, minutes and seconds of a number of seconds.

/// A count of seconds split into hours, minutes and seconds; each part keeps the sign of the count.
class VoTime_HMS {
public:
    explicit VoTime_HMS(int _second);

    int m_Hour = 0;
    int m_Min = 0;
    int m_Sec = 0;
};
