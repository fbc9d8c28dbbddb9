#pragma once

#include "CStdString.h"
#include "KeyValue.h"

#include <cstdint>
#include <vector>

class QnControlInfo;

// The expert colour settings of a model: the colour-management options that apply in the expert
// colour mode "CMYK" (RGB handling, CMYK simulation and its speed, spot colours, black handling,
// rendering, paper simulation, output and proofing profiles). It marks their controls with the
// flag "TntwelExp", keeps the server's defaults for them, replaces printer-default choices
// ("<keyword without *>DEF") by real values where the server needs them, maps CMYK simulation
// names to the short names other option data use, and adjusts the constraints between
// simulation, simulation speed and paper simulation.
//
// Created by its model when "*QnColorMode" offers "CMYK", owned by it; used on the loader thread
// while the server data loads and on the GUI thread afterwards, never both at once.
class QnTintwellExpertInfo
{
public:
    explicit QnTintwellExpertInfo(QnControlInfo* model);
    virtual ~QnTintwellExpertInfo();

    QnTintwellExpertInfo(const QnTintwellExpertInfo&) = delete;
    QnTintwellExpertInfo& operator=(const QnTintwellExpertInfo&) = delete;

    // Flags the expert controls the model has and finds the media-defined output profile; 0.
    int32_t InitProperties();
    // The expert keywords the model has, in the fixed order; with `dynamicOnly`, only those
    // whose control carries the flag "Dynamic".
    void GetKeys(std::vector<CStdStr<wchar_t>>& keys, bool dynamicOnly = false) const;
    // 0 when the keyword's control carries "TntwelExp", else kModelResultFailed.
    int32_t ConfirmPropertyKey(const std::wstring& keyword) const;
    static bool IsExpertColorMode(const std::wstring& mode);
    // Whether the value is the keyword's printer-default option, in any letter case.
    bool IsPrinterDefault(const KeyValue& keywordAndValue) const;
    int32_t EnablePrinterDefault(const std::wstring& keyword, bool enabled);
    void EnablePrintersDefault(bool enabled);

    // The stored server default of a keyword; empty when there is none.
    CStdStr<wchar_t> GetServerDefault(const std::wstring& keyword) const;
    // Stores the server's colour defaults and adjusts the list in place: printer-default values
    // become the first real option, and with mixed media on the output profile becomes the
    // media-defined one. 0.
    int32_t SetServerDefaults(std::vector<KeyValue>& defaults);
    // The value becomes the stored server default of its keyword, when there is one.
    void ConvertToServerDefault(KeyValue& keywordAndValue) const;
    // In the expert colour mode, the printer-default values of a job's expert settings become
    // the server defaults. 0.
    int32_t ConvertSettings(std::vector<KeyValue>& settings) const;

    CStdStr<wchar_t> GetBlackOverprintKeyword() const;
    // For "*QnSimulation": `mapped` becomes the (simulation name, short name) table and the
    // result is 0. Any other keyword leaves `mapped` alone and gives kModelResultFailed.
    int32_t GetMappedOptionKeys(const CStdStr<wchar_t>& keyword, std::vector<KeyValue>& mapped);
    // No simulation and copy-matching simulation allow every speed; with `withPaperSimulation`,
    // the speed "BETR" forbids every paper simulation unless a paper simulation already
    // constrains it.
    void InitConstraints(bool withPaperSimulation);

    // ("DEFAULT_MEDIA", its display name) of "*QnOutProfile"; empty when that has no such option.
    KeyValue GetMediaDefinedOutputProfile() const;

private:
    void FillSimulationNames();

    QnControlInfo* m_pModel; // not owned: the model owns this object and outlives it
    CStdStr<wchar_t> m_strMediaDefaultProfile;
    CStdStr<wchar_t> m_strMediaDefaultProfileName;
    std::vector<CStdStr<wchar_t>> m_keys;
    std::vector<KeyValue> m_serverDefaults;
    std::vector<KeyValue> m_simulationNames; // (simulation name, short name); server models only
};
