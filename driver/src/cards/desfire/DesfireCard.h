// A DESFire-class card: ISO/IEC 14443-A with a 7-byte UID, ISO/IEC 14443-4,
// and the card's native command set on the applications and files in its
// memory (DesfireLayout.h). A command comes in native framing (the command
// code, then its data; the answer is the status code, then data) or wrapped
// in an ISO/IEC 7816-4 APDU (90h, the command code, 00h 00h, Lc and data, Le
// 00h; the answer is the data, then 91h and the status code).
//
// Commands: GetVersion (60h; three frames, the second and third fetched
// with AFh: hardware and software versions, then UID, batch number and
// production week and year), GetApplicationIDs (6Ah), SelectApplication
// (5Ah; AID 000000h is the card level), GetFileIDs (6Fh), GetFileSettings
// (F5h), GetKeySettings (45h), GetFreeMemory (6Eh), ReadData (BDh) and
// WriteData (3Dh) on standard data files (file number, offset and length
// of 3 bytes each, least significant byte first; length 0 reads to the end
// of the file), CreateApplication (CAh), CreateStdDataFile (CDh),
// DeleteApplication (DAh) and DeleteFile (DFh). Answers longer than a frame
// (59 data bytes) continue with status AFh, and the reader fetches the rest
// with AFh; a WriteData whose data does not all fit in its frame is
// continued the same way by the reader.
//
// The card does not authenticate: a file is read or written only when its
// access rights grant that to everyone (key Eh), else the answer is AEh
// (authentication needed) or 9Dh (never allowed); creating and deleting
// need the key settings to allow them without the master key. Files are
// plain (communication settings 00h).
#pragma once

#include "driver/src/cards/desfire/DesfireLayout.h"
#include "driver/src/cards/iso14443_4/Iso14443aSmartCard.h"

#include <deque>

namespace vorlix {

class DesfireCard : public Iso14443aSmartCard {
public:
    // Native command codes.
    static constexpr uint8_t kGetVersion = 0x60, kGetApplicationIds = 0x6A, kSelectApplication = 0x5A,
                             kGetFileIds = 0x6F, kGetFileSettings = 0xF5, kGetKeySettings = 0x45,
                             kGetFreeMemory = 0x6E, kReadData = 0xBD, kWriteData = 0x3D, kCreateApplication = 0xCA,
                             kCreateStdDataFile = 0xCD, kDeleteApplication = 0xDA, kDeleteFile = 0xDF,
                             kAdditionalFrame = 0xAF;
    static constexpr uint8_t kWrappedClass = 0x90;
    static constexpr size_t kFrameData = 59; // data bytes of an answer frame

    using Iso14443aSmartCard::Iso14443aSmartCard;

    std::vector<uint8_t> ats() const override;
    std::vector<uint8_t> answer(const std::vector<uint8_t> &command) override;

    // One command in native framing: the status code, then data.
    std::vector<uint8_t> native(const std::vector<uint8_t> &command);

protected:
    void onProtocolStarted() override;

private:
    struct Reply {
        uint8_t status;
        std::vector<uint8_t> data;
    };
    struct PendingWrite {
        desfire::File file;
        uint32_t offset;
        uint32_t length;
        std::vector<uint8_t> data;
    };

    Reply dispatch(uint8_t code, const std::vector<uint8_t> &data);
    Reply additionalFrame(const std::vector<uint8_t> &data);
    Reply getVersion(const std::vector<uint8_t> &data);
    Reply getApplicationIds(const std::vector<uint8_t> &data);
    Reply selectApplication(const std::vector<uint8_t> &data);
    Reply getFileIds(const std::vector<uint8_t> &data);
    Reply getFileSettings(const std::vector<uint8_t> &data);
    Reply getKeySettings(const std::vector<uint8_t> &data);
    Reply getFreeMemory(const std::vector<uint8_t> &data);
    Reply readData(const std::vector<uint8_t> &data);
    Reply writeData(const std::vector<uint8_t> &data);
    Reply continueWrite(const std::vector<uint8_t> &data);
    Reply createApplication(const std::vector<uint8_t> &data);
    Reply createStdDataFile(const std::vector<uint8_t> &data);
    Reply deleteApplication(const std::vector<uint8_t> &data);
    Reply deleteFile(const std::vector<uint8_t> &data);

    // The file of the selected application a data command names; the status
    // when there is none.
    std::optional<desfire::File> namedFile(uint8_t number, uint8_t &status);
    // Whether a key setting lets anyone create and delete at this level.
    bool freeCreateDelete();
    // The first frame of a long answer; the rest waits for AFh.
    Reply inFrames(std::vector<uint8_t> data);
    DesfireLayout layout() { return DesfireLayout(record().memory); }

    std::optional<int> m_application;     // the selected application's entry; none: card level
    std::deque<Reply> m_frames;           // frames of an answer still to be fetched
    std::optional<PendingWrite> m_write;  // a WriteData waiting for more data
};

} // namespace vorlix
