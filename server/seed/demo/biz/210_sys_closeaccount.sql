-- The previous month of the first branch plant is closed, so the period list shows a closed
-- month and its re-open can be tried.
insert into SYS_CloseAccount (cayymm, factid, syscode, bdate, edate, closed, compid, updid, updtime) values
  ('@PREVMONTH', '03', 'MMS', '@FIRSTDAY_PREVMONTH', '@LASTDAY_PREVMONTH', '1', '01', '0001', getdate())
on conflict do nothing;
