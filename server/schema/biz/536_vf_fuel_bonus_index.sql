-- The trips a month's fuel-bonus calculation counted were once indexed by vehicle as well
-- (ix_Vf_Yhgl_LcMx_car); the month's index replaces it (535), so an older database drops it.
drop index if exists ix_Vf_Yhgl_LcMx_car;
