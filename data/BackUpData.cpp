/*
 * Packs the player's purchased unit ids and record number into an enciphered text for the cloud,
 * and reads such a text back. The group's nodes hold the live values and mStore holds the text;
 * getUploadData goes from nodes to text, loadFrom from text to nodes once isWholeBackup has
 * accepted it. mergeWith joins the ids of a copy read from the cloud into the device's copy, and
 * getUploadData keeps those ids when it refreshes the list.
 */
#include "data/BackUpData.h"

#include "data/GameData.h"
#include "data/InfoGroup.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

BackUpData::BackUpData(IntegerData* pRecordData, std::shared_ptr<const IEncryption> pEncryption)
    : DataGroup(ID), mRecordData(pRecordData) {
    mPurchasedUnits = addData(ListIntegerData::create(ID_PURCHASED_UNITS, 0));
    mRecord = addData(IntegerData::create(ID_RECORD, 0));
    mStore = OneKeyDataSaver::create(STORE_KEY, TempFileData::create());
    mStore->setDataEncryption(std::move(pEncryption));
    setKey(KEY);
    setDataSaver(mStore.get());
    // Without a record node the list stays empty and the record 0 until loadFrom fills them.
    if (mRecordData != nullptr) {
        updateData();
        mRecord->setValue(mRecordData->getValue());
    }
}

// The list is cleared before GameData is looked up, so without an instance it ends up empty, not
// stale.
void BackUpData::updateData() {
    mPurchasedUnits->clearValue();
    GameData* data = GameData::instance();
    if (data == nullptr) return;
    for (const int unitId : data->info().purchasedUnits().getValues())
        mPurchasedUnits->addValue(unitId);
}

void BackUpData::setRecord(int pValue) {
    mRecord->setValue(pValue);
    if (mRecordData != nullptr) {
        mRecordData->setValue(pValue);
        mRecordData->save();
    }
}

std::string BackUpData::getUploadData() {
    // The device's units first; the ids a merge brought from the cloud stay, or the upload would drop them.
    const std::vector<int> held = mPurchasedUnits->getValues();
    // This clears the list, which is why held is a copy. With device units 3 and 5 and held ids 3
    // and 7, the result is 3, 5, 7.
    updateData();
    for (const int unitId : held) {
        if (unitId > 0 && !mPurchasedUnits->containValue(unitId)) mPurchasedUnits->addValue(unitId);
    }
    // Both marks are set by hand so that the save does not depend on a value having changed.
    mStore->setDataChanged(true);
    setDataChanged(true);
    setInternalSaveEnable(true);
    DataGroup::save();
    // Inside an outer save the group's own commit waits for that save; the upload needs the text now.
    mStore->commit();
    return mStore->getFullDataContent();
}

bool BackUpData::loadFrom(const std::string& pDataText) {
    if (!isWholeBackup(pDataText)) return false;
    mStore->saveTextContent(pDataText);
    mStore->loadContent();
    load();
    return true;
}

bool BackUpData::isWholeBackup(const std::string& pText) const {
    std::vector<std::string_view> pieces;
    const std::string_view text(pText);
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // An empty text yields one empty piece, an odd count, and is refused here, as is a trailing
    // comma after whole pairs.
    if (pieces.size() % 2 != 0) return false;
    std::map<std::string, std::string> plain;
    for (size_t i = 0; i < pieces.size(); i += 2) {
        auto key = mStore->decrypt(pieces[i]);
        auto value = mStore->decrypt(pieces[i + 1]);
        if (!key || !value || key->empty()) return false;
        plain.emplace(std::move(*key), std::move(*value)); // the first pair with a key counts
    }
    const auto find = [&](const std::string& pKey) -> const std::string* {
        const auto it = plain.find(pKey);
        return it == plain.end() ? nullptr : &it->second;
    };
    const std::string* count = find(getKey());
    const std::string* units = find(formatChildKey(ID_PURCHASED_UNITS));
    const std::string* record = find(formatChildKey(ID_RECORD));
    if (count == nullptr || units == nullptr || record == nullptr) return false;
    // The probes are throwaway nodes, so a value that fails to parse leaves the live ones
    // untouched. The group's own key must hold the same count as size().
    IntegerData countProbe(0);
    IntegerData recordProbe(ID_RECORD);
    ListIntegerData unitsProbe(ID_PURCHASED_UNITS);
    return countProbe.loadFromString(*count) && countProbe.getValue() == size() && !record->empty() &&
           recordProbe.loadFromString(*record) && unitsProbe.loadFromString(*units);
}

bool BackUpData::mergeWith(const BackUpData& pServerData) {
    updateData();
    const std::vector<int>& cloud = pServerData.purchasedUnits().getValues();
    const std::vector<int>& device = mPurchasedUnits->getValues();
    const bool cloudMissesOne = std::any_of(device.begin(), device.end(), [&](int pId) {
        return std::find(cloud.begin(), cloud.end(), pId) == cloud.end();
    });
    for (const int unitId : cloud) {
        if (unitId > 0 && !mPurchasedUnits->containValue(unitId)) mPurchasedUnits->addValue(unitId);
    }
    // The length test decides only when the device list repeats an id: device 3, 3 against cloud 3
    // gives 2 > 1.
    return cloudMissesOne || mPurchasedUnits->count() > static_cast<int>(cloud.size());
}
