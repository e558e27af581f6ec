#pragma once

#include "settingregistry.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <cstdint>

struct SettingsImage;

// The device settings of one model as values by setting ID: what a device holds, what a
// settings file carries, what the editor is about to write. Two of them are compared setting by
// setting; the window's review and check after writing, tarnctl and the production line all
// compare this way.
class SettingValues
{
public:
    SettingValues() = default;
    explicit SettingValues(uint8_t model) : m_model(model) {}

    // Every device setting `model` supports, as the image holds it.
    static SettingValues fromImage(const SettingsImage& image, uint8_t model);
    // The records of a settings block that name a device setting with its width; reading stops
    // at a record cut short. Records of settings `model` does not support are kept: a file may
    // carry them.
    static SettingValues fromRecords(uint8_t model, const QByteArray& block);

    uint8_t model() const { return m_model; }
    bool contains(uint16_t id) const { return m_values.contains(id); }
    QByteArray value(uint16_t id) const { return m_values.value(id); }
    void insert(uint16_t id, const QByteArray& value) { m_values.insert(id, value); }
    int size() const { return m_values.size(); }

    // The settings, in setting-ID table order.
    QList<const SettingInfo*> settings() const;

private:
    uint8_t m_model = 0;
    QMap<uint16_t, QByteArray> m_values;
};

struct SettingDifference
{
    const SettingInfo* setting;
    QByteArray a;
    QByteArray b;
};

struct SettingsComparison
{
    QList<SettingDifference> differences; // settings both hold with other values, table order
    QList<const SettingInfo*> onlyInA;    // settings only the first holds
    QList<const SettingInfo*> onlyInB;    // settings only the second holds

    bool equal() const { return differences.isEmpty(); }
};

// Compares the settings both hold; the others are listed apart.
SettingsComparison compareSettings(const SettingValues& a, const SettingValues& b);
