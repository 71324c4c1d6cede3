// ICloudData: what a cloud backup uploads and downloads: a record number that counts uploads and a
// saved group in a store of its own, whose whole text is the upload. Main thread only.
#pragma once

#include <string>

class DataSaver;

class ICloudData {
public:
    virtual ~ICloudData() = default;
    [[nodiscard]] virtual int getRecord() const = 0;
    virtual void setRecord(int pValue) = 0;
    virtual void save() = 0;
    // The data's whole store text, freshly written.
    [[nodiscard]] virtual std::string getUploadData() = 0;
    [[nodiscard]] virtual DataSaver* getDataSaver() const = 0;
};
