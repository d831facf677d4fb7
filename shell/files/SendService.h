// Passes one file to another program of the phone.
#pragma once

class CMediaItem;

// Each operation tells whether the other program got the file. Folders are never sent.
class CSendService {
public:
    static CSendService* getInstance();
    static void releaseInstance();

    bool SendAsMessage(const CMediaItem& item) const;
    bool SendViaBluetooth(const CMediaItem& item) const;
    bool UploadToWeb(const CMediaItem& item) const;
};
