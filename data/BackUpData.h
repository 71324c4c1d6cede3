// The cloud backup's payload: the group "g01" holding the unit ids of the player's purchased units and
// a record number that counts uploads, saved into a store of its own ("gS1", in memory) with the
// backup cipher, so its whole text is what goes to the cloud. A copy made with a record node (the
// player data's child 13) keeps that node in step with its record; a copy read from the cloud has none.
// Reading a text checks it whole first: a text that does not pair up, does not decipher, lacks the
// group's keys or holds a value that does not parse is refused and changes nothing. Main thread only.
#pragma once

#include "framework/CloudData.h"
#include "framework/DataGroup.h"
#include "framework/DataSaver.h"
#include "framework/ListData.h"
#include "framework/SavedValues.h"

#include <memory>
#include <string>

class BackUpData final : public DataGroup, public ICloudData {
public:
    static constexpr int ID = 0;
    static constexpr const char* KEY = "g01";
    static constexpr const char* STORE_KEY = "gS1";
    static constexpr int ID_PURCHASED_UNITS = 0;
    static constexpr int ID_RECORD = 1;

    // pRecordData: the player's record node, borrowed for the copy's life; null for a cloud copy.
    BackUpData(IntegerData* pRecordData, std::shared_ptr<const IEncryption> pEncryption);

    // The purchased-unit list becomes the player's purchased units, in order.
    void updateData();
    [[nodiscard]] int getRecord() const override { return mRecord->getValue(); }
    // Also sets and saves the player's record node.
    void setRecord(int pValue) override;
    void save() override { DataGroup::save(); }
    // Refreshes the list (the player's units, then the other ids it held), writes the whole group into
    // its store and returns the store's text.
    [[nodiscard]] std::string getUploadData() override;
    [[nodiscard]] DataSaver* getDataSaver() const override { return mStore.get(); }
    // False, changing nothing, when the text is not a whole backup (see above).
    [[nodiscard]] bool loadFrom(const std::string& pDataText);
    // The device's units followed by the cloud copy's positive ids it lacks. True when the cloud copy
    // misses a device unit (or the merged list is longer than the cloud's): an upload is due.
    bool mergeWith(const BackUpData& pServerData);
    [[nodiscard]] bool hasUnits() const { return mPurchasedUnits->count() > 0; }
    // Writes nothing back into the player's data.
    void restoreData() {}

    [[nodiscard]] const ListIntegerData& purchasedUnits() const { return *mPurchasedUnits; }
    [[nodiscard]] ListIntegerData& purchasedUnits() { return *mPurchasedUnits; }

private:
    // Whether pText holds every key of this group, deciphered and parsing.
    [[nodiscard]] bool isWholeBackup(const std::string& pText) const;

    std::unique_ptr<OneKeyDataSaver> mStore;
    ListIntegerData* mPurchasedUnits = nullptr;
    IntegerData* mRecord = nullptr;
    IntegerData* mRecordData = nullptr;
};
