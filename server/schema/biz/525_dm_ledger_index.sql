-- The ledger's key index with every column the month's close and the stock query read, so both
-- read the movements of a factory in key order from the index alone.
create index if not exists IX_Dm_StockMove_Cover on Dm_StockMove (compid, factid, whid, storeid, matid, bno, zzrq,
  mclass, djlx, djbh, qty, amt);
