// The rows of the pack table (gem packs, bundles, the arena pass). Reading
// checks that the six packs the game refers to by id are there with their
// groups; building the purchase records is the pack catalogue's work.
#pragma once

#include "data/JsonRecord.h"
#include "data/TextAsset.h"

#include <string>
#include <vector>

struct IapPackJson {
    int id = 0;
    std::string name;
    std::string package; // store product id
    float price = 0;     // US dollars
    int gem = 0;
    int coin = 0;  // gold, in tenths of a mission reward
    int chest = 0; // 0 none
    int group = 0; // IDs::IAP_GROUP_*; any other value: the row is ignored
};

void readRecord(const RecordReader& pReader, IapPackJson& pOut);

// Reads and checks the pack table (a bare array). Throws DataError.
[[nodiscard]] std::vector<IapPackJson> readPackTable(const TextAsset& pAsset);
