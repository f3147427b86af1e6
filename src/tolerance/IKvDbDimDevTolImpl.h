// IKvDbDimDevTolImpl, the deviation part of the deviation and zone-code tolerances: the nominal size and the
// two signed deviations with their accessors, and the deviation record (OutForm 2 bytes, IsUserTol 4,
// BaseVal, UpTol and DownTol 8 each: 30 bytes) that the zone-code record begins with.
#pragma once

#include "src/tolerance/IKvDbDimTolImpl.h"

template <class T>
class IKvDbDimDevTolImpl : public IKvDbDimTolImpl<T> {
public:
    static constexpr ULONG kDevRecordSize = 30;

    HRESULT get_BaseVal(double* o_pdBaseVal) override { return this->Get(m_BaseVal, o_pdBaseVal); }
    HRESULT put_BaseVal(double i_dBaseVal) override { return this->Put(m_BaseVal, i_dBaseVal); }
    HRESULT get_UpTol(double* o_pdUpTol) override { return this->Get(m_UpTol, o_pdUpTol); }
    HRESULT put_UpTol(double i_dUpTol) override { return this->Put(m_UpTol, i_dUpTol); }
    HRESULT get_DownTol(double* o_pdDownTol) override { return this->Get(m_DownTol, o_pdDownTol); }
    HRESULT put_DownTol(double i_dDownTol) override { return this->Put(m_DownTol, i_dDownTol); }

protected:
    // The five fields read and checked, not yet taken.
    struct DevRecord {
        typename IKvDbDimTolImpl<T>::TolHead head;
        double dBaseVal = 0.0;
        double dUpTol = 0.0;
        double dDownTol = 0.0;
    };

    void ReadDevRecord(KvTolRecordReader& io_reader, DevRecord& o_record) const {
        o_record.head = this->ReadHead(io_reader);
        o_record.dBaseVal = io_reader.F64();
        o_record.dUpTol = io_reader.F64();
        o_record.dDownTol = io_reader.F64();
        this->CheckHead(io_reader, o_record.head);
    }
    void TakeDevRecord(const DevRecord& i_record) {
        this->TakeHead(i_record.head);
        m_BaseVal = i_record.dBaseVal;
        m_UpTol = i_record.dUpTol;
        m_DownTol = i_record.dDownTol;
    }
    void WriteDevRecord(KvTolRecordWriter& io_writer) const {
        this->WriteHead(io_writer);
        io_writer.F64(m_BaseVal);
        io_writer.F64(m_UpTol);
        io_writer.F64(m_DownTol);
    }
    // The three values from a source that offers the interface Q (a deviation interface); S_FALSE when it
    // does not.
    template <class Q>
    HRESULT CopyDevFrom(IKvDbDimTol* i_ipTol) {
        CComPtr<Q> dev;
        if (FAILED(i_ipTol->QueryInterface(&dev)) || !dev)
            return S_FALSE;
        double v = 0.0;
        if (SUCCEEDED(dev->get_BaseVal(&v)))
            put_BaseVal(v);
        v = 0.0;
        if (SUCCEEDED(dev->get_UpTol(&v)))
            put_UpTol(v);
        v = 0.0;
        if (SUCCEEDED(dev->get_DownTol(&v)))
            put_DownTol(v);
        return S_OK;
    }
    KvDeviationPair Deviations(VARIANT_BOOL i_vbAlt, bool i_bDegrees) const {
        return {m_UpTol, m_DownTol, this->m_OutForm, i_vbAlt, i_bDegrees};
    }

    double m_BaseVal = 0.0;
    double m_UpTol = 0.0;
    double m_DownTol = 0.0;
};
